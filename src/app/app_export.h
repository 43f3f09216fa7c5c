/*
 * Exports marked symbols when VELMARISA_APP_LIBRARY is defined, and imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(VELMARISA_APP_LIBRARY)
#define VELMARISA_APP_EXPORT Q_DECL_EXPORT
#else
#define VELMARISA_APP_EXPORT Q_DECL_IMPORT
#endif

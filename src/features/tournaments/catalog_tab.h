#pragma once

namespace velmarisa {

// The catalogue's tabs, in the order shown.
enum class CatalogTab {
    upcoming = 0, // "Предстоящие"
    mine = 1,     // "Мои"
    finished = 2, // "Завершённые"
};

} // namespace velmarisa

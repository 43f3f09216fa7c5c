#pragma once

#include "demo_accounts.h"
#include "dev_http.h"

// Signs a demo account in at the devservice and gives its access token (empty when refused).
inline QString devAccessToken(DevHttp& http, const char* email = devservice::demo::kPlayerEmail,
                              const QString& installId = QString(48, QLatin1Char('c'))) {
    const HttpAnswer answer = http.post(
        QStringLiteral("/v1/auth/login"),
        {{"operation", "login"},
         {"identifier", QString::fromLatin1(email)},
         {"password", QString::fromLatin1(devservice::demo::kPassword)},
         {"audience", "player"},
         {"device",
          QJsonObject{{"installId", installId}, {"platform", "windows"}, {"appVersion", "1.1.7"}}}});
    return answer.text("accessToken");
}

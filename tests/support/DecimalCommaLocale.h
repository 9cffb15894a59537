#pragma once

#include <QLocale>

#include <clocale>
#include <string>

// While it lives, the process runs in German: the C library and Qt's default
// locale both write a decimal comma ("1,5").  Tests check that the
// program's number texts do not follow it.  `active()` is false when the
// system has no de_DE.UTF-8 (scripts/deps makes it).
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
        : previousDefault_(QLocale())
        , previousC_(std::setlocale(LC_ALL, nullptr))
    {
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~DecimalCommaLocale()
    {
        std::setlocale(LC_ALL, previousC_.c_str());
        QLocale::setDefault(previousDefault_);
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    QLocale previousDefault_;
    std::string previousC_;
    bool active_ = false;
};

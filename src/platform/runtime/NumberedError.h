#pragma once

// A run-time failure that carries the classic error number and its text, as the programs report it.

#include <QString>

#include <stdexcept>

namespace rt {

class NumberedError : public std::runtime_error {
public:
    NumberedError(int numero, const QString& texto) : std::runtime_error(texto.toStdString()), numero_(numero), texto_(texto) {}
    [[nodiscard]] int numero() const { return numero_; }
    const QString& texto() const { return texto_; }

private:
    int numero_;
    QString texto_;
};

} // namespace rt

/*
 * Checks a name one UTF-16 unit at a time and returns the caller's own string by reference, so the
 * result lives only as long as the argument.
 */
#include "platform/db/Identifier.h"

#include <QtGlobal>

namespace db {

bool IsIdentifier(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // "t1" passes; "1t" fails at its first character.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

const QString& Identifier(const QString& name)
{
    if (!IsIdentifier(name))
        qFatal("nombre de tabla o campo no válido: %s", qPrintable(name));
    return name;
}

} // namespace db

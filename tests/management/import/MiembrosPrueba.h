/*
 * Builds the raw text of members 1 to 14, keyed by number, with a pipe closing each field and CRLF
 * closing each record. The first RUC runs through most of the agents' records, while the second
 * appears just in members 4 and 6.
 */
#pragma once

// A good personalised file: one or two records per member, the agents under the two RUCs given.

#include <QByteArray>
#include <QString>

#include <map>

inline std::map<int, QByteArray> MiembrosBuenos(const QString& rucA, const QString& rucB)
{
    const QByteArray a = rucA.toLatin1(), b = rucB.toLatin1();
    // Empty fields keep their pipe: member 8's 10|||20|| reads as 10, two blanks, 20 and a final
    // blank, nine fields in all.
    return {
        {1, "201203|5703|000045|20120415|100.00|5.00|0|\r\n201204|5751|46|20120515|50|0|1000|\r\n"},
        {2, "01|6|" + a + "|agente dos|201205|30.50|\r\n"},
        {3, "6|" + a + "|Agente Tres|201206|02|0001|123|20120610|75.00|\r\n6|" + a
                + "|Agente Tres|201206|07|0001|124|20120611|-15|\r\n"},
        {4, "6|" + a + "|AGENTE CUATRO|201207|200|\r\n6|" + b + "|AGENTE B|201207|10|\r\n"},
        {5, "6|" + a + "|AGENTE CINCO|201207|111|\r\n"},
        {6, "6|" + b + "|DONATARIO|X|500|\r\n"},
        {7, "a|b|c|d|e|f|\r\n"},
        {8, "201208|0746|77|20120820|10|||20||\r\n"},
        {9, "6|" + a + "|AGENTE NUEVE|201209|9|\r\n"},
        {10, "6|" + a + "|AGENTE DIEZ|201210|13|\r\n"},
        {11, "6|" + a + "|AGENTE ONCE|201211|14|\r\n"},
        {12, "201209|5703|88|20120920|40|0|\r\n"},
        {13, "123|\r\n"},
        {14, "500|3072|\r\n300|3073|\r\n"},
    };
}

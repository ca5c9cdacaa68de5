#pragma once

// What the walks over the windows share beyond opening them: the digits each amount box keeps, the
// widest amounts typed into it, and a message service that answers every question No.

#include "support/Messages.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;
namespace ui {
class TextBox;
}

// The digits an amount box keeps: integer digits and decimals (0: whole units).
struct Cifras {
    int enteros = 0;
    int decimales = 0;
};

// The amount boxes outside the declaration window by window and box name, with the digits their
// descriptions allow while they are typed into.
struct FilaCifras {
    const char* ventana;
    const char* caja; // the box's name, or the start of the names of a row of boxes ("TxtMonto(")
    Cifras cifras;
};
extern const std::vector<FilaCifras> kCifras;

// The digits a box keeps, and in `fila` its row of kCifras (-1 for a box of the declaration window); none
// for a box the table does not know. The declaration window's typed boxes keep twelve digits, its amounts
// to pay thirteen; the boxes exempt from its length limit are no typed amounts.
std::optional<Cifras> CifrasDe(const QWidget* ventana, const ui::TextBox* caja, int* fila);

// An amount of `enteros` integer digits and `decimales` decimals, all 9, with its separators.
QString Nueves(int enteros, int decimales);

// Answers every question No (or Cancel), so that leaving never saves, and records it.
class ContestaNo : public rt::ScopedMessageService {
public:
    explicit ContestaNo(kvtest::ScriptedMessages& m) : m_(m) {}
    rt::MsgAnswer show(const rt::MessageRequest& r) override
    {
        m_.shown.append(r);
        const QList<rt::MsgAnswer> botones = rt::ButtonAnswers(r.buttons);
        for (rt::MsgAnswer a : {rt::MsgAnswer::No, rt::MsgAnswer::Cancel})
            if (botones.contains(a))
                return a;
        return rt::DefaultAnswer(r);
    }

private:
    kvtest::ScriptedMessages& m_;
};

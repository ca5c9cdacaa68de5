#pragma once

// What the walks over the windows share beyond opening them: the digits each amount box keeps, the
// widest amounts typed into it, and a message service that answers every question No (or Yes).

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

// Answers every question with `respuesta` where the question offers it (else No, or Cancel), and
// records it: No, so that leaving never saves; Yes, so that leaving saves.
class Contesta : public rt::ScopedMessageService {
public:
    Contesta(kvtest::ScriptedMessages& m, rt::MsgAnswer respuesta) : m_(m), respuesta_(respuesta) {}
    rt::MsgAnswer show(const rt::MessageRequest& r) override
    {
        m_.shown.append(r);
        const QList<rt::MsgAnswer> botones = rt::ButtonAnswers(r.buttons);
        for (rt::MsgAnswer a : {respuesta_, rt::MsgAnswer::No, rt::MsgAnswer::Cancel})
            if (botones.contains(a))
                return a;
        return rt::DefaultAnswer(r);
    }

private:
    kvtest::ScriptedMessages& m_;
    rt::MsgAnswer respuesta_;
};

class ContestaNo : public Contesta {
public:
    explicit ContestaNo(kvtest::ScriptedMessages& m) : Contesta(m, rt::MsgAnswer::No) {}
};

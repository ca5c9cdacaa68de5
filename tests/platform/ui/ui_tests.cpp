#include "platform/ui/Grid.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/GridBinding.h"
#include "platform/ui/MaskedBox.h"
#include "platform/ui/QtMessageService.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Units.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/KeyCodes.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QTabBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/Database.h"

namespace {

ui::GridColumn Column(const QString& field, const QString& caption, const QString& numberFormat = {})
{
    ui::GridColumn c;
    c.field = field;
    c.caption = caption;
    c.numberFormat = numberFormat;
    return c;
}

struct Window {
    QWidget top;
    ui::TextBox* first = new ui::TextBox(&top);
    ui::TextBox* second = new ui::TextBox(&top);
    Window()
    {
        auto* l = new QVBoxLayout(&top);
        l->addWidget(first);
        l->addWidget(second);
        top.show();
        QApplication::setActiveWindow(&top);
        first->setFocus();
    }
};

TEST(TextBox, LimitStopsTypingButNeverCutsCodeText)
{
    Window w;
    w.first->setLimit(3);
    QTest::keyClicks(w.first, "12345");
    EXPECT_EQ(w.first->text(), "123");
    w.first->setText("1,234,567");
    EXPECT_EQ(w.first->text(), "1,234,567");
    QTest::keyClick(w.first, Qt::Key_Backspace);
    EXPECT_EQ(w.first->text(), "1,234,56");
    w.first->selectAll();
    QTest::keyClicks(w.first, "9");
    EXPECT_EQ(w.first->text(), "9"); // typing over a selection has room
}

TEST(TextBox, MaxLengthIsTheLimitNotQtsCut)
{
    Window w;
    w.first->setText("1,234,567,890");
    w.first->setMaxLength(10); // as the focus handlers do on a box that already holds a longer text
    EXPECT_EQ(w.first->text(), "1,234,567,890");
    EXPECT_EQ(w.first->maxLength(), 10);
    EXPECT_EQ(w.first->limit(), 10);
    w.first->setText("");
    QTest::keyClicks(w.first, "123456789012");
    EXPECT_EQ(w.first->text(), "1234567890");
    w.first->setMaxLength(0); // no limit
    QTest::keyClicks(w.first, "12");
    EXPECT_EQ(w.first->text(), "123456789012");
}

TEST(TextBox, FilterReplacesOrDropsKeys)
{
    Window w;
    w.first->setKeyFilter([](int k) {
        if (k >= 'a' && k <= 'z')
            return k - 32; // upper case
        if (k == '-')
            return 0;
        return k;
    });
    QTest::keyClicks(w.first, "ab-c1");
    EXPECT_EQ(w.first->text(), "ABC1");
}

TEST(TextBox, PasteIsRefusedAndClipboardKept)
{
    Window w;
    QApplication::clipboard()->setText("999");
    QTest::keyClick(w.first, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w.first, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(w.first, Qt::MiddleButton);
    QTest::mouseClick(w.first, Qt::RightButton);
    QTest::keyClick(w.first, Qt::Key_Menu);
    EXPECT_EQ(w.first->text(), "");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // no context menu with its Paste item
    EXPECT_EQ(QApplication::clipboard()->text(), "999");
    EXPECT_EQ(w.first->contextMenuPolicy(), Qt::PreventContextMenu);
}

// Only typing puts text into a box: a key with Ctrl, Alt or Meta is a command (the box's own still
// work), AltGr's characters and the text an input method commits pass the filter and the limit.
TEST(TextBox, AKeyWithAModifierIsACommandAndEveryTextPassesTheFilter)
{
    Window w;
    w.first->setLimit(5);
    w.first->setKeyFilter([](int k) { return k >= '0' && k <= '9' ? k : 0; });
    QTest::keyClicks(w.first, "123");
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                    Qt::KeyboardModifiers(Qt::MetaModifier), Qt::AltModifier | Qt::ShiftModifier})
        for (char c : {'x', '7', '.', ','})
            QTest::keyClick(w.first, c, m);
    EXPECT_EQ(w.first->text(), "123");
    // AltGr (as the platform reports it: Ctrl+Alt) types: through the filter.
    QTest::keyClick(w.first, 'x', Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(w.first, '4', Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(w.first->text(), "1234");
    // The box's editing commands still act.
    QTest::keyClick(w.first, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.first->selectedText(), "1234");
    QTest::keyClick(w.first, Qt::Key_End);
    // A commit beside a composition in progress passes the filter and the limit.
    QInputMethodEvent compuesto(QStringLiteral("k"), {});
    compuesto.setCommitString(QStringLiteral("x56"));
    QApplication::sendEvent(w.first, &compuesto);
    QInputMethodEvent fin;
    QApplication::sendEvent(w.first, &fin);
    EXPECT_EQ(w.first->text(), "12345");
}

// What a refused digit leaves of an amount typed with its separators is refused by the limit as the
// box is left, never as a decimal comma; a decimal comma still is one.
TEST(TextBox, WhatARefusedDigitLeavesIsToldByTheLimit)
{
    Window w;
    QList<int> dichos;
    w.first->setLimit(10);
    w.first->setAmount(true);
    w.first->setKeyFilter([&dichos](int k) {
        if (k < 0) {
            dichos << k;
            return 0;
        }
        return k == ',' ? rt::key::GroupSeparator : k;
    });
    QTest::keyClicks(w.first, "12,345,678,901");
    EXPECT_EQ(w.first->text(), "12,345,678,90");
    EXPECT_EQ(dichos, QList<int>{rt::key::AmountPastLimit});
    dichos.clear();
    QTest::keyClick(w.first, Qt::Key_Tab);
    EXPECT_TRUE(w.first->hasFocus());
    EXPECT_EQ(dichos, QList<int>{rt::key::AmountPastLimit});
    dichos.clear();
    w.first->selectAll();
    QTest::keyClicks(w.first, "1,50");
    QTest::keyClick(w.first, Qt::Key_Tab);
    EXPECT_EQ(dichos, QList<int>{rt::key::DecimalComma});
}

TEST(TextBox, EnterMovesToNextFieldAndLockedRefusesEdits)
{
    Window w;
    w.first->setEnterAsTab(true);
    QSignalSpy spy(w.first, &ui::TextBox::keyAccepted);
    QTest::keyClick(w.first, Qt::Key_Return);
    EXPECT_TRUE(w.second->hasFocus());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 13);
    w.second->setText("5");
    w.second->setLocked(true);
    QTest::keyClicks(w.second, "7");
    QTest::keyClick(w.second, Qt::Key_Backspace);
    EXPECT_EQ(w.second->text(), "5");
}

// A commit that replaces characters (counted from the caret) replaces them, as in a plain line edit:
// "ab" and "X" over the character before the caret give "aX"; the commit still passes the filter.
TEST(TextBox, AnInputMethodCommitReplacesWhatItSaysItReplaces)
{
    Window w;
    QLineEdit llano;
    struct Caso {
        const char* texto;
        int desde;
        int largo;
        const char* commit;
    };
    for (const Caso& c : {Caso{"ab", -1, 1, "X"}, Caso{"abc", -3, 2, "XY"}, Caso{"abc", -2, 1, "X"}, Caso{"ab", 0, 0, "X"}}) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(w.first), &llano}) {
            e->setText(QString::fromLatin1(c.texto));
            e->end(false);
            QInputMethodEvent compuesto;
            compuesto.setCommitString(QString::fromLatin1(c.commit), c.desde, c.largo);
            QApplication::sendEvent(e, &compuesto);
        }
        EXPECT_EQ(w.first->text(), llano.text()) << c.texto << " " << c.desde << " " << c.largo;
    }
    w.first->setKeyFilter([](int k) { return k >= '0' && k <= '9' ? k : 0; });
    w.first->setText("12");
    w.first->end(false);
    QInputMethodEvent compuesto;
    compuesto.setCommitString(QStringLiteral("x7"), -1, 1);
    QApplication::sendEvent(w.first, &compuesto);
    EXPECT_EQ(w.first->text(), "17");
}

// A box the program alone writes is read-only to the user, whatever its lock: no editing key the
// platform binds, no input method changes it; its keys still reach its filter (a digit or Enter that
// opens its register) and the program writes it.
TEST(TextBox, ABoxTheProgramAloneWritesTakesNoEditingButItsFilterSeesItsKeys)
{
    Window w;
    QList<int> vistas;
    w.first->setKeyFilter([&vistas](int k) {
        vistas << k;
        return 0;
    });
    w.first->setProgramOnly(true);
    w.first->setLocked(false);
    EXPECT_TRUE(w.first->isReadOnly());
    w.first->setText("3,500");
    w.first->setFocus();
    QTest::keyClick(w.first, Qt::Key_Home);
    for (QKeySequence::StandardKey k : {QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
                                        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine, QKeySequence::Cut, QKeySequence::Undo})
        for (const QKeySequence& s : QKeySequence::keyBindings(k))
            QTest::keyClick(w.first, s[0].key(), s[0].keyboardModifiers());
    for (Qt::Key k : {Qt::Key_D, Qt::Key_H, Qt::Key_K, Qt::Key_U, Qt::Key_W})
        QTest::keyClick(w.first, k, Qt::ControlModifier);
    QInputMethodEvent compuesto;
    compuesto.setCommitString(QStringLiteral("7"), 0, 1);
    QApplication::sendEvent(w.first, &compuesto);
    EXPECT_EQ(w.first->text(), "3,500");
    EXPECT_TRUE(w.first->hasFocus());
    vistas.clear();
    QTest::keyClicks(w.first, "5");
    QTest::keyClick(w.first, Qt::Key_Return);
    EXPECT_EQ(vistas, (QList<int>{'5', 13}));
    w.first->setProgramOnly(false);
    EXPECT_FALSE(w.first->isReadOnly());
}

TEST(TextBox, SelectedForTypingTheFirstClickKeepsTheSelectionAndTheSecondPlacesTheCaret)
{
    Window w;
    w.second->setText("20,000");
    w.second->setFocus();
    w.second->selectForTyping();
    const QPoint medio = w.second->rect().center();
    QTest::mouseClick(w.second, Qt::LeftButton, {}, medio);
    EXPECT_EQ(w.second->selectedText(), "20,000");
    QTest::keyClicks(w.second, "25000");
    EXPECT_EQ(w.second->text(), "25000");

    w.second->selectForTyping();
    QTest::mouseClick(w.second, Qt::LeftButton, {}, medio);
    QTest::mouseClick(w.second, Qt::LeftButton, {}, QPoint(w.second->width() - 3, medio.y()));
    EXPECT_FALSE(w.second->hasSelectedText());
    QTest::keyClicks(w.second, "1");
    EXPECT_EQ(w.second->text(), "250001");
}

TEST(TextBox, ARefusedDecimalMarkIsDroppedAndWhatFollowsItsAnswerIsKept)
{
    Window w;
    QSignalSpy spy(w.first, &ui::TextBox::keyAccepted);
    w.first->setKeyFilter([](int k) { return k == '.' ? rt::key::DecimalMarkRefused : k; });
    QTest::keyClicks(w.first, "82.");
    EXPECT_EQ(w.first->text(), "82");
    EXPECT_EQ(spy.count(), 3); // 8, 2 and the refused mark, as a dropped key
    EXPECT_EQ(spy[2][0].toInt(), 0);
    // The filter's message was answered when it returned: the digits typed next are kept, after a
    // click into the box as well.
    QTest::keyClicks(w.first, "5");
    EXPECT_EQ(w.first->text(), "825");
    QTest::keyClicks(w.first, ".");
    QTest::mouseClick(w.first, Qt::LeftButton, {}, QPoint(w.first->width() - 3, w.first->height() / 2));
    QTest::keyClicks(w.first, "83");
    EXPECT_EQ(w.first->text(), "82583");
    // A text composed at once keeps the refused mark's fraction out with it.
    w.first->clear();
    QInputMethodEvent compuesto;
    compuesto.setCommitString(QStringLiteral("82.50"));
    QApplication::sendEvent(w.first, &compuesto);
    EXPECT_EQ(w.first->text(), "82");
}

TEST(TextBox, AnAmountBoxLimitsItsDigitsNotItsSeparatorsAndRefusesTheKeyPastThemThroughItsFilter)
{
    Window w;
    QList<int> pasados;
    auto filtro = [&pasados](int k) {
        if (k == rt::key::AmountPastLimit)
            pasados << k;
        return k == ',' ? rt::key::GroupSeparator : k < 0 ? 0
                                                          : k;
    };
    w.first->setLimit(13);
    w.first->setKeyFilter(filtro);
    w.first->setAmount(true);
    QTest::keyClicks(w.first, "9,999,999,999.99");
    EXPECT_EQ(w.first->text(), "9,999,999,999.99");
    EXPECT_TRUE(pasados.isEmpty());
    // One more digit, typed or composed at once: refused through the filter, the text as it was.
    QTest::keyClicks(w.first, "9");
    QInputMethodEvent compuesto;
    compuesto.setCommitString(QStringLiteral("9"));
    QApplication::sendEvent(w.first, &compuesto);
    EXPECT_EQ(w.first->text(), "9,999,999,999.99");
    EXPECT_EQ(pasados.size(), 2);
    // A digit over a selected one has room.
    w.first->setSelection(0, 1);
    QTest::keyClicks(w.first, "8");
    EXPECT_EQ(w.first->text(), "8,999,999,999.99");
    // A box that keeps no amounts counts every character, its commas too, and stops typing without
    // a word.
    pasados.clear();
    w.second->setLimit(13);
    w.second->setKeyFilter([&pasados](int k) {
        if (k == rt::key::AmountPastLimit)
            pasados << k;
        return k;
    });
    w.second->setFocus();
    QTest::keyClicks(w.second, "9,999,999,999.99");
    EXPECT_EQ(w.second->text(), "9,999,999,999");
    EXPECT_TRUE(pasados.isEmpty());
}

TEST(MaskedBox, KeepsPromptsAndFillsDigitPlaces)
{
    ui::MaskedBox date("##/##/####");
    EXPECT_EQ(date.text(), "__/__/____");
    date.setCursorPosition(0);
    QTest::keyClicks(&date, "1a5");
    EXPECT_EQ(date.text(), "15/__/____");
    EXPECT_EQ(date.clipText(), "15");
    QTest::keyClicks(&date, "032012");
    EXPECT_EQ(date.text(), "15/03/2012");
    QTest::keyClick(&date, Qt::Key_Backspace);
    EXPECT_EQ(date.text(), "15/03/201_");

    ui::MaskedBox period("##/\\2\\0\\1\\2");
    EXPECT_EQ(period.text(), "__/2012");
    period.setCursorPosition(0);
    QTest::keyClicks(&period, "7");
    EXPECT_EQ(period.text(), "7_/2012");

    date.setMaskedText("");
    EXPECT_EQ(date.text(), "__/__/____");
    date.setMaskedText("01/02/2012");
    EXPECT_EQ(date.text(), "01/02/2012");
    date.setMaskedText("0102");
    EXPECT_EQ(date.text(), "01/02/____");
}

TEST(MaskedBox, TypedDigitFillsTheFirstFreePlaceWhereverTheCaretStands)
{
    // A box reached by Tab or a click has its caret anywhere; a fresh line edit puts it at the end.
    ui::MaskedBox period("##/\\2\\0\\1\\2");
    EXPECT_EQ(period.cursorPosition(), 7);
    QTest::keyClicks(&period, "03");
    EXPECT_EQ(period.text(), "03/2012");

    ui::MaskedBox date("##/##/####");
    date.setCursorPosition(4);
    QTest::keyClicks(&date, "15032012");
    EXPECT_EQ(date.text(), "15/03/2012");
    // A full box is typed over from the caret.
    date.setCursorPosition(3);
    QTest::keyClicks(&date, "04");
    EXPECT_EQ(date.text(), "15/04/2012");
    // Emptied places are filled first, even before the caret.
    date.setSelection(0, 2);
    QTest::keyClick(&date, Qt::Key_Delete);
    date.setCursorPosition(10);
    QTest::keyClicks(&date, "2");
    EXPECT_EQ(date.text(), "2_/04/2012");
}

TEST(MaskedBox, CodeTextAndTypingOverASelectionKeepTheMask)
{
    ui::MaskedBox date("##/##/####");
    date.setText("05/03/2012");
    EXPECT_EQ(date.text(), "05/03/2012");
    date.setText("");
    EXPECT_EQ(date.text(), "__/__/____"); // the empty mask, never an empty text
    date.setText("05/03/2012");
    date.selectAll();
    QTest::keyClicks(&date, "1");
    EXPECT_EQ(date.text(), "1_/__/____"); // the whole date is replaced, not just its first digit
    date.setSelection(0, 2);
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_EQ(date.text(), "__/__/____");

    // Cutting empties the selected places and keeps the literals.
    date.setText("05/03/2012");
    date.setSelection(0, 5);
    QTest::keyClick(&date, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(date.text(), "__/__/2012");

    ui::MaskedBox period("##/2012"); // digits of the mask other than its places are literals
    period.setText("032012");        // a stored "mmyyyy" period shows its month
    EXPECT_EQ(period.text(), "03/2012");
    EXPECT_EQ(period.clipText(), "03");
}

TEST(Grid, ShowsFormatsAndValueItemsKeepsRawValues)
{
    ui::Grid grid;
    const ui::GridColumn ruc = Column("num_ruc", "RUC");
    const ui::GridColumn amount = Column("MTO", "Monto", "###,###,###,##0.#0");
    ui::GridColumn kind = Column("tipo", "Tipo");
    kind.valueItems = {{"1", "SI"}, {"0", "NO"}};
    ui::GridColumn hidden = Column("", "x");
    hidden.fieldIndex = 0;
    hidden.visible = false;
    grid.setColumns({hidden, ruc, amount, kind});
    grid.setRows({"id", "NUM_RUC", "mto", "tipo"},
                 {{1, "10123456781", "1234.5", "1"}, {2, "20100000001", QVariant(), "0"}});
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.shownText(0, 2), "1,234.50");
    EXPECT_EQ(grid.shownText(0, 3), "SI");
    EXPECT_EQ(grid.currentValue(3).toString(), "1");
    EXPECT_EQ(grid.shownText(1, 2), "");
    EXPECT_TRUE(grid.isColumnHidden(0));
    grid.setAbsolutePosition(1);
    EXPECT_EQ(grid.currentField("num_ruc").toString(), "20100000001");

    QSignalSpy spy(&grid, &ui::Grid::rowDoubleClicked);
    grid.resize(600, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QRect r = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);

    // Numeric codes find their item however they are written; the raw value is kept.
    grid.setRows({"id", "NUM_RUC", "mto", "tipo"}, {{1, "x", "-5", "01"}, {2, "y", "7", 0}});
    EXPECT_EQ(grid.shownText(0, 3), "SI");
    EXPECT_EQ(grid.shownText(1, 3), "NO");
    EXPECT_EQ(grid.gridModel()->rawValue(0, 3).toString(), "01");

    // A cell hook decides the text, as the old FormatText event did: negatives in parentheses.
    grid.setCellFormatter([](int, int column, const QVariant& raw, const QString& text) {
        if (column != 2)
            return text;
        const QString v = raw.toString();
        return v.startsWith(u'-') ? rt::Format(v.mid(1), "(##,###,##0.#0)") : rt::Format(v, "###,###,##0.#0");
    });
    EXPECT_EQ(grid.shownText(0, 2), "(5.00)");
    EXPECT_EQ(grid.shownText(1, 2), "7.00");
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 2)).toString(), "(5.00)");
    grid.setCellFormatter(nullptr);

    grid.setRows({"id"}, {});
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_FALSE(grid.currentValue(1).isValid());
}

TEST(Grid, BoundToARecordsetShowsItsRowsAndFollowsItsCurrentRowWithoutMovingIt)
{
    kvtest::ScratchDatabase scratch;
    ASSERT_TRUE(kvtest::Exec(scratch.db(), "CREATE TABLE t (ruc TEXT, mto DOUBLE)"));
    for (const auto& [ruc, mto] : {std::pair{"10123456781", QVariant(1.5)}, {"20100000001", QVariant()}, {"20500000002", QVariant(-2.0)}})
        ASSERT_TRUE(kvtest::Exec(scratch.db(), "INSERT INTO t VALUES (?, ?)", {QString::fromLatin1(ruc), mto}));
    auto rs = scratch->openRecordset("SELECT ruc, mto FROM t ORDER BY ruc").take();
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->setAbsolutePosition(2));

    ui::Grid grid;
    grid.setColumns({Column("ruc", "RUC"), Column("mto", "Monto", "0.00")});
    ui::bindGrid(grid, *rs);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.shownText(0, 0), "10123456781");
    EXPECT_EQ(grid.shownText(0, 1), "1.50");
    EXPECT_EQ(grid.shownText(1, 1), "");
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(rs->AbsolutePosition(), 2) << "the recordset keeps its row";
    EXPECT_EQ(grid.currentField("ruc").toString(), "20500000002");

    // An empty recordset leaves an empty grid.
    auto none = scratch->openRecordset("SELECT ruc, mto FROM t WHERE 0").take();
    ui::bindGrid(grid, *none);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.currentRow(), -1);
}

TEST(TabControl, ReportsPreviousTabAndCanForceBack)
{
    ui::TabControl tabs;
    tabs.addTab(new QWidget, "A");
    tabs.addTab(new QWidget, "B");
    tabs.addTab(new QWidget, "C");
    QList<int> previous;
    QObject::connect(&tabs, &ui::TabControl::tabClicked, [&](int prev) {
        previous.append(prev);
        if (tabs.currentIndex() == 2)
            tabs.forceTab(prev);
    });
    tabs.setCurrentIndex(1);
    tabs.setCurrentIndex(2);
    EXPECT_EQ(previous, (QList<int>{0, 1}));
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(tabs.previousTab(), 1);
}

TEST(TabControl, LongCaptionsWrapSoEveryTabShowsWithoutArrows)
{
    ui::TabControl tabs;
    const QStringList captions = {"&Identificación", "Rentas de Capital - Primera Categoría",
                                  "Rentas de Capital - Segunda Categoría", "Rentas de Trabajo y/o Fuente Extranjera",
                                  "Determinación de la Deuda", "Información &complementaria"};
    for (const QString& c : captions)
        tabs.addTab(new QWidget, c);
    const QFontMetrics fm = tabs.tabBar()->fontMetrics();
    const int width = fm.averageCharWidth() * 24;
    tabs.setCaptionWidth(width);
    tabs.resize(tabs.sizeHint().width(), 300);
    tabs.show();
    QApplication::processEvents();
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(tabs.caption(i), captions[i]);
        const QStringList lines = tabs.tabText(i).split('\n');
        EXPECT_EQ(lines.join(' '), captions[i]);
        for (const QString& line : lines)
            EXPECT_LE(fm.size(Qt::TextShowMnemonic, line).width(), width) << line.toStdString();
        // The tab is high enough for its lines and lies inside the strip.
        EXPECT_GE(tabs.tabBar()->tabRect(i).height(), int(lines.size()) * fm.height());
        EXPECT_TRUE(tabs.tabBar()->rect().contains(tabs.tabBar()->tabRect(i)));
    }
    EXPECT_EQ(tabs.tabText(0), "&Identificación"); // short enough: one line
    EXPECT_EQ(tabs.tabText(1), "Rentas de Capital -\nPrimera Categoría");
    EXPECT_LT(tabs.tabBar()->sizeHint().width(), QFontMetrics(tabs.font()).horizontalAdvance(captions.join("")));
    // A caption without blanks stays whole; no width keeps every caption on one line.
    EXPECT_EQ(ui::wrapCaption("Fideicometido", fm, 10), "Fideicometido");
    tabs.setCaptionWidth(0);
    EXPECT_EQ(tabs.tabText(3), captions[3]);
}

TEST(Grid, HeadingsWrapWholeAndTheGridAsksForItsColumns)
{
    ui::Grid grid;
    ui::GridColumn narrow = Column("a", "Número de Doc. Fideicomitente");
    narrow.widthTwips = 600; // 40 pixels: narrower than "Fideicomitente"
    ui::GridColumn wide = Column("b", "Saldo al 31/12/2012");
    wide.widthTwips = 3000;
    grid.setColumns({narrow, wide});
    grid.setRows({"a", "b"}, {{1, 2}});
    grid.resize(grid.sizeHint().width(), 200);
    grid.show();
    QApplication::processEvents();
    QFont bold = grid.horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    EXPECT_GE(grid.columnWidth(0), fm.horizontalAdvance("Fideicomitente"));
    EXPECT_GE(grid.columnWidth(1), ui::twipsToPixels(3000));
    const QRect needed = fm.boundingRect(QRect(0, 0, grid.columnWidth(0) - 8, 1000), Qt::AlignCenter | Qt::TextWordWrap,
                                         "Número de Doc. Fideicomitente");
    EXPECT_GE(needed.height(), 2 * fm.height());
    EXPECT_GE(grid.horizontalHeader()->height(), needed.height());
    EXPECT_GE(grid.viewport()->width(), grid.columnWidth(0) + grid.columnWidth(1));
}

TEST(Grid, ColumnsShowTheirLongestTextAndEveryItemWholeAndTheLastTakesTheRoomLeft)
{
    ui::Grid grid;
    ui::GridColumn name = Column("name", "Razón social");
    name.widthTwips = 1500;
    name.fitTexts = {QStringLiteral("CONSULTORA INTEGRAL DE SERVICIOS MINEROS")};
    ui::GridColumn country = Column("pais", "País");
    country.widthTwips = 900;
    country.valueItems = {{"9211", "ESTADOS UNIDOS DE AMERICA"}, {"9589", "PERU"}};
    ui::GridColumn amount = Column("monto", "Monto");
    grid.setColumns({name, country, amount});
    grid.setRows({"name", "pais", "monto"}, {{name.fitTexts.front(), 9211, 1}});
    const QFontMetrics fm = grid.fontMetrics();
    EXPECT_GT(grid.columnWidth(0), fm.horizontalAdvance(name.fitTexts.front()));
    EXPECT_GT(grid.columnWidth(1), fm.horizontalAdvance("ESTADOS UNIDOS DE AMERICA"));
    // Given more room than its columns ask, the grid hands it to the last column.
    grid.resize(grid.sizeHint().width() + 200, 200);
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), grid.viewport()->width());
    EXPECT_EQ(grid.horizontalHeader()->sectionViewportPosition(2) + grid.columnWidth(2), grid.viewport()->width());
}

// A column whose items may take three lines is narrower than their longest line, and each item,
// wrapped at its blanks as the grid draws it, fits its cell: no line wider than the column, the lines
// within the row's height.
TEST(Grid, AColumnOfSeveralLinesWrapsItsItemsWithinItsCells)
{
    ui::Grid grid;
    ui::GridColumn source = Column("fuente", "Fuente");
    source.widthTwips = 0;
    source.lines = 3;
    source.valueItems = {{"1", "A través de Fondos y Fideicomisos"}, {"2", "Directamente a través de la Bolsa de Valores de Lima"}};
    grid.setColumns({Column("ruc", "RUC"), source, Column("monto", "Monto")});
    grid.setRows({"ruc", "fuente", "monto"}, {{1, 1, 1}, {2, 2, 2}});
    grid.resize(grid.sizeHint().width(), 300);
    grid.show();
    QApplication::processEvents();
    const QFontMetrics fm = grid.fontMetrics();
    EXPECT_LT(grid.columnWidth(1), fm.horizontalAdvance(source.valueItems.value("2")) / 2);
    for (int row = 0; row < 2; ++row) {
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.font = grid.font();
        option.features |= QStyleOptionViewItem::WrapText;
        option.rect = QRect(0, 0, grid.columnWidth(1) - 1, grid.rowHeight(row) - 1);
        const QSize needed = grid.itemDelegate()->sizeHint(option, grid.model()->index(row, 1));
        EXPECT_LE(needed.width(), option.rect.width()) << row;
        EXPECT_LE(needed.height(), option.rect.height()) << row;
        EXPECT_GE(needed.height(), 2 * fm.height()) << row;
    }
}

// The width a grid asks for before it is first shown counts its row headings: a window that grows to its
// content then shows every column without scrolling.
TEST(Grid, AsksBeforeItIsShownForItsColumnsBesideTheRowHeadings)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new ui::Grid(&window);
    layout->addWidget(grid);
    ui::GridColumn first = Column("a", "Uno");
    ui::GridColumn second = Column("b", "Dos");
    first.widthTwips = second.widthTwips = 3000;
    grid->setColumns({first, second, Column("c", "Tres")});
    QList<QVariantList> rows;
    for (int i = 0; i < 120; ++i)
        rows.append({i, i, i});
    grid->setRows({"a", "b", "c"}, rows);
    const int columns = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
    window.resize(window.sizeHint());
    window.show();
    QApplication::processEvents();
    EXPECT_GE(grid->viewport()->width(), columns);
}

TEST(Units, TwipsAndColours)
{
    EXPECT_EQ(ui::twipsToPixels(1440), 96);
    EXPECT_EQ(ui::twipsToPixels(15), 1);
    const QColor c = ui::colorFromVb(0x00FFFF00); // &H00FFFF00 = cyan
    EXPECT_EQ(c, QColor(0, 255, 255));
    EXPECT_EQ(ui::vbFromColor(QColor(255, 0, 0)), 0x000000FFu);
    QWidget w;
    ui::setBackColor(&w, 0x00C0C0C0);
    EXPECT_EQ(w.palette().color(QPalette::Base), ui::colorFromVb(0x00C0C0C0));
    ui::setHelpId(&w, 744);
    QWidget child(&w);
    EXPECT_EQ(ui::helpId(&child), 744);
}

TEST(QtMessageService, ReturnsTheClickedAnswerAndHonoursDefault)
{
    ui::QtMessageService svc;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Eliminar Registro");
        ASSERT_EQ(box->buttons().size(), 2);
        EXPECT_EQ(box->defaultButton()->text(), "&No");
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));
        box->defaultButton()->click();
    });
    rt::MessageRequest r{"¿Esta seguro?", "Eliminar Registro", rt::MsgIcon::Question, rt::MsgButtons::YesNo, 1};
    EXPECT_EQ(svc.show(r), rt::MsgAnswer::No);
}

// A message box offers no minimise button; minimised all the same by the desktop, with the window
// behind it, both are shown again at once and the box can be answered.
TEST(QtMessageService, AMessageBoxOffersNoMinimiseAndComesBackWhenMinimised)
{
    QWidget detras;
    detras.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&detras));
    ui::QtMessageService svc(&detras);
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        visto = true;
        const Qt::WindowFlags f = box->windowFlags();
        EXPECT_TRUE(f & Qt::CustomizeWindowHint);
        EXPECT_TRUE(f & Qt::WindowTitleHint);
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
        // What a window manager does with the minimise button of a transient window.
        detras.setWindowState(Qt::WindowMinimized);
        box->setWindowState(Qt::WindowMinimized);
        // Shown again as soon as the state change is taken in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(box->windowState() & Qt::WindowMinimized); }, 10000)) << "the box stays minimised";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(detras.windowState() & Qt::WindowMinimized); }, 10000)) << "the window behind stays minimised";
        box->defaultButton()->click();
    });
    rt::MessageRequest r{"Registre sólo montos enteros", "Aviso", rt::MsgIcon::Exclamation, rt::MsgButtons::Ok, 0};
    EXPECT_EQ(svc.show(r), rt::MsgAnswer::Ok);
    EXPECT_TRUE(visto);
}

// Enter presses a focused push button as Space does; in an entry field it stays the field's key.
TEST(KeyboardConventions, EnterOrSpacePressTheFocusedButtonAndLeaveEntryFieldsAlone)
{
    ui::installKeyboardConventions();
    QDialog dialog;
    auto* field = new ui::TextBox(&dialog);
    field->setEnterAsTab(true);
    auto* next = new ui::TextBox(&dialog);
    auto* button = new QPushButton("&Grabar", &dialog);
    button->setAutoDefault(false);
    auto* other = new QPushButton("&Salir", &dialog);
    other->setDefault(true);
    auto* l = new QVBoxLayout(&dialog);
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(next), static_cast<QWidget*>(button),
                       static_cast<QWidget*>(other)})
        l->addWidget(w);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    int pressed = 0, others = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++others; });

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, 2);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(others, 0); // not the default button
    EXPECT_TRUE(dialog.isVisible());

    // Enter as Tab in an entry field: the focus moves on and no button is pressed.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(others, 0);
}

TEST(KeyboardConventions, CtrlTabTurnsTheTabControlOfTheFocus)
{
    ui::installKeyboardConventions();
    QWidget window;
    auto* outer = new ui::TabControl(&window);
    auto* page = new QWidget;
    auto* field = new QLineEdit(page);
    auto* inner = new ui::TabControl(page);
    inner->addTab(new QWidget, "x");
    auto* innerField = new QLineEdit;
    inner->addTab(innerField, "y");
    auto* pl = new QVBoxLayout(page);
    pl->addWidget(field);
    pl->addWidget(inner);
    outer->addTab(page, "A");
    outer->addTab(new QWidget, "B");
    outer->addTab(new QLineEdit, "C");
    outer->setTabEnabled(1, false);
    auto* button = new QPushButton("&Validar", &window);
    auto* l = new QVBoxLayout(&window);
    l->addWidget(outer);
    l->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    QList<int> previous;
    QObject::connect(outer, &ui::TabControl::tabClicked, [&](int p) { previous << p; });

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier); // past the disabled tab
    EXPECT_EQ(outer->currentIndex(), 2);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->isVisible());
    QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(outer->currentIndex(), 0);
    EXPECT_EQ(previous, (QList<int>{0, 2}));
    // From a button outside it, the window's tab control; round from the last tab to the first.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(outer->currentIndex(), 2);
    QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(outer->currentIndex(), 0);
    // Inside the inner tab control, the inner one turns.
    outer->setCurrentIndex(0);
    inner->setCurrentIndex(1);
    innerField->setFocus();
    QTest::keyClick(innerField, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(inner->currentIndex(), 0);
    EXPECT_EQ(outer->currentIndex(), 0);
}

// Whatever window the desktop activates while a box is up (the host's, say), the window the user
// was working in takes the keyboard back once the box is answered, on the control that had it.
TEST(QtMessageService, TheWindowBehindTakesTheKeyboardBackOnItsFocusedControl)
{
    QDialog ventana;
    auto* filas = new QVBoxLayout(&ventana);
    auto* primera = new QLineEdit(&ventana);
    auto* segunda = new QLineEdit(&ventana);
    filas->addWidget(primera);
    filas->addWidget(segunda);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    segunda->setFocus();
    QWidget otra;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        otra.show();
        otra.activateWindow();
        QApplication::processEvents();
        box->button(QMessageBox::Ok)->click();
    });
    ui::QtMessageService svc;
    (void)svc.show(rt::MessageRequest{"La información fue grabada satisfactoriamente. ", "Casilla 107", rt::MsgIcon::Information,
                                      rt::MsgButtons::Ok, 0});
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    EXPECT_EQ(QApplication::activeWindow(), &ventana);
    EXPECT_EQ(QApplication::focusWidget(), segunda);
}

TEST(QtMessageService, BoxIsCentredOnItsOwnerEvenWhenNoWindowIsActive)
{
    QDialog owner;
    owner.setWindowModality(Qt::ApplicationModal);
    owner.setGeometry(40, 60, 500, 300);
    owner.show();
    QApplication::setActiveWindow(nullptr);
    QPoint centre;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        centre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    ui::QtMessageService svc;
    (void)svc.show(rt::MessageRequest{"Debe ingresar el número de orden", "Error", rt::MsgIcon::Critical, rt::MsgButtons::Ok, 0});
    const QPoint expected = owner.frameGeometry().center();
    EXPECT_LE((centre - expected).manhattanLength(), 4) << centre.x() << "," << centre.y();
}

} // namespace

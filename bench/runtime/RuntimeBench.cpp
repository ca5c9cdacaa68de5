// Format, Val and decimal arithmetic against plain Qt/integer baselines measured in the same run.
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// Produces the same 256 amounts on each call, so a benchmark and its baseline work on equal input.
// The first step gives 7 * 7919 + 104729 = 160162, hence "1601.62". The modulus keeps `v` below
// 10^11, so the product fits in 64 bits, and the padding turns 5 cents into "05".
QStringList amounts()
{
    QStringList out;
    qint64 v = 7;
    for (int i = 0; i < 256; ++i) {
        v = (v * 7919 + 104729) % 100000000000LL;
        out.append(QString::number(v / 100) + u'.' + QString::number(v % 100).rightJustified(2, u'0'));
    }
    return out;
}

void BM_FormatAmount(benchmark::State& state)
{
    // Parsing happens before the timed loop, so only the formatting is measured.
    QList<rt::Decimal> values;
    for (const QString& s : amounts())
        values.append(rt::Decimal::parse(s).value());
    const QString pattern = QStringLiteral("###,###,###,##0.#0");
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rt::Format(values[i], pattern));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_FormatAmount);

void BM_Baseline_QLocaleToString(benchmark::State& state)
{
    QList<double> values;
    for (const QString& s : amounts())
        values.append(s.toDouble());
    const QLocale c = QLocale::c();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.toString(values[i], 'f', 2));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_Baseline_QLocaleToString);

void BM_Val(benchmark::State& state)
{
    const QStringList texts = amounts();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rt::Val(texts[i]));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_Val);

void BM_Baseline_QStringToDouble(benchmark::State& state)
{
    const QStringList texts = amounts();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(texts[i].toDouble());
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_Baseline_QStringToDouble);

// A register total: amount times rate, rounded to cents, summed.
void BM_DecimalTotal(benchmark::State& state)
{
    QList<rt::Decimal> values;
    for (const QString& s : amounts())
        values.append(rt::Decimal::parse(s).value());
    const rt::Decimal rate = rt::Decimal::parse("0.34").value();
    for (auto _ : state) {
        // One iteration totals all 256 amounts, so the reported time is per total and not per
        // amount.
        rt::Decimal sum;
        for (const rt::Decimal& v : values)
            sum += (v * rate).round(2);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DecimalTotal);

void BM_Baseline_Int64Total(benchmark::State& state)
{
    QList<qint64> cents;
    // Rounding is needed because a decimal amount times 100 can land just below the whole number
    // of cents.
    for (const QString& s : amounts())
        cents.append(std::llround(s.toDouble() * 100));
    // The rate 0.34 becomes 34 hundredths, and adding 50 before the division rounds half up:
    // 160162 cents give 5445558 / 100 = 54455 cents.
    for (auto _ : state) {
        qint64 sum = 0;
        for (qint64 v : cents)
            sum += (v * 34 + 50) / 100;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_Int64Total);

} // namespace

BENCHMARK_MAIN();

/*
 * Turns measured values, some of them cut off at a bound, into verdicts and a text table. quotient
 * and difference carry the cuts of their two parts over to the result, ratioOf and excessOf apply
 * them to a figure, and goalMet accepts a cut result only when the true value beyond the bound
 * must meet the goal too. printTable formats the figures into rows, sizes the columns to fit them,
 * and lists missed goals and failures below.
 */
#include "bench/figures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

using Cut = Measured::Cut;

std::string number(double value, int decimals) {
    std::array<char, 64> text{};
    // snprintf stops at the buffer's end, so a text of more than 63 characters is cut short.
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

std::string measuredText(const Measured& measured, int decimals, const std::string& unit) {
    switch (measured.cut) {
    case Cut::No:
        break;
    case Cut::Above:
        return "> " + number(measured.value, decimals) + unit;
    case Cut::Below:
        return "< " + number(measured.value, decimals) + unit;
    // The number is left out, as the true value may lie on either side of it.
    case Cut::Unknown:
        return "?";
    case Cut::Failed:
        return "failed";
    }
    return number(measured.value, decimals) + unit;
}

std::string valueText(const Figure& figure) {
    return measuredText(figure.value, figure.decimals, figure.unit);
}

std::string referenceText(const Figure& figure) {
    return figure.reference ? measuredText(*figure.reference, figure.decimals, figure.unit) : "—";
}

std::string ratioText(const Figure& figure) {
    // Value and reference share a unit, which cancels out in the ratio.
    return figure.reference ? measuredText(ratioOf(figure), 2, "") : "—";
}

std::string goalText(const Figure& figure) {
    const bool onRatio = figure.judged == Figure::Judged::Ratio;
    // A ratio goal of 1.05 reads "ratio ≤ 1.05"; an excess goal of 0.3 in " s" with two decimals
    // reads "reference + ≤ 0.30 s".
    const std::string prefix = onRatio                                   ? "ratio "
                               : figure.judged == Figure::Judged::Excess ? "reference + "
                                                                         : "";
    const int decimals = onRatio ? 2 : figure.decimals;
    const std::string unit = onRatio ? "" : figure.unit;
    const std::string bound = number(figure.goal.bound, decimals) + unit;
    switch (figure.goal.kind) {
    case Goal::Kind::AtMost:
        return prefix + "≤ " + bound;
    case Goal::Kind::AtLeast:
        return prefix + "≥ " + bound;
    case Goal::Kind::Below:
        return prefix + "< " + bound;
    case Goal::Kind::None:
        break;
    }
    return "—";
}

std::string metText(const Figure& figure) {
    if (!hasGoal(figure)) {
        return "—";
    }
    return goalMet(figure) ? "yes" : "NO";
}

bool holds(double value, const Goal& goal) {
    switch (goal.kind) {
    case Goal::Kind::AtMost:
        return value <= goal.bound;
    case Goal::Kind::AtLeast:
        return value >= goal.bound;
    case Goal::Kind::Below:
        return value < goal.bound;
    case Goal::Kind::None:
        break;
    }
    return true;
}

// +1 when the true value is larger than the one shown, -1 when smaller, 0 when exact.
int leaning(Cut cut) {
    return cut == Cut::Above ? 1 : cut == Cut::Below ? -1 : 0;
}

// Columns line up by characters, not bytes: the goals hold "≤" and "≥".
std::size_t width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // In UTF-8 the bytes after a character's first have 10 as their top bits and are skipped,
        // so the three bytes of "≤" count as one.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

constexpr std::size_t columns = 6;
using Row = std::array<std::string, columns>;

void printRow(const Row& row, const std::array<std::size_t, columns>& widths, std::ostream& out) {
    out << '|';
    for (std::size_t column = 0; column < row.size(); ++column) {
        // No cell may be wider than its column: the subtraction is unsigned and would wrap to a
        // huge padding.
        out << ' ' << row[column] << std::string(widths[column] - width(row[column]), ' ') << " |";
    }
    out << '\n';
}

} // namespace

// The list is taken by value, so sorting it leaves the caller's order alone.
double median(std::vector<double> values) {
    if (values.empty()) {
        throw std::runtime_error("no values to take the median of");
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // For 1, 2, 4, 9 the middle index is 2, and the result is (2 + 4) / 2 = 3.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

namespace {

// A value that grows with `first` and shrinks with `second`, cut as they are.
Measured combined(double value, Measured first, Measured second) {
    // Failure is tested before an unknown cut, so a failed part wins over whatever the other one
    // is.
    if (first.cut == Cut::Failed || second.cut == Cut::Failed) {
        return failed();
    }
    if (first.cut == Cut::Unknown || second.cut == Cut::Unknown) {
        return {value, Cut::Unknown};
    }
    // A cut in the second part works the other way round, hence the minus: "> 10" over an exact 4
    // gives "> 2.5", while an exact 10 over "> 4" gives "< 2.5".
    const int up = leaning(first.cut), down = -leaning(second.cut);
    // The product is negative only when the parts pull in opposite directions, as when both are
    // cut above. An exact part contributes 0 and leaves the other's direction standing.
    if (up * down < 0) {
        return {value, Cut::Unknown};
    }
    const int lean = up + down;
    return {value, lean > 0 ? Cut::Above : lean < 0 ? Cut::Below : Cut::No};
}

} // namespace

Measured quotient(Measured dividend, Measured divisor) {
    // The direction of a cut holds for a dividend that is not negative and a divisor above zero. A
    // failed divisor holds 0, but the quotient computed from it is dropped, as combined then
    // returns failed().
    return combined(dividend.value / divisor.value, dividend, divisor);
}

Measured difference(Measured minuend, Measured subtrahend) {
    return combined(minuend.value - subtrahend.value, minuend, subtrahend);
}

Figure figure(std::string measure, Measured value, std::optional<Measured> reference,
              std::string unit, int decimals, Goal goal, Figure::Judged judged,
              std::string failure) {
    return {std::move(measure), value, reference, std::move(unit),
            decimals,           goal,  judged,    std::move(failure)};
}

Measured ratioOf(const Figure& figure) {
    if (!figure.reference) {
        throw std::logic_error(figure.measure + " has no reference");
    }
    return quotient(figure.value, *figure.reference);
}

Measured excessOf(const Figure& figure) {
    if (!figure.reference) {
        throw std::logic_error(figure.measure + " has no reference");
    }
    return difference(figure.value, *figure.reference);
}

bool hasGoal(const Figure& figure) {
    return figure.goal.kind != Goal::Kind::None;
}

bool goalMet(const Figure& figure) {
    // A figure without a goal counts as met, which keeps it out of the "Goal missed" lines;
    // metText shows a dash for it instead.
    if (!hasGoal(figure)) {
        return true;
    }
    const Measured judged = figure.judged == Figure::Judged::Ratio    ? ratioOf(figure)
                            : figure.judged == Figure::Judged::Excess ? excessOf(figure)
                                                                      : figure.value;
    const bool wantsLarge = figure.goal.kind == Goal::Kind::AtLeast;
    switch (judged.cut) {
    case Cut::No:
        return holds(judged.value, figure.goal);
    case Cut::Above:
        // The true value is larger than the bound, so "> 5" surely meets "≥ 4" but cannot prove "≤
        // 6".
        return wantsLarge && holds(judged.value, figure.goal);
    case Cut::Below:
        // The mirror case: "< 3" surely meets "≤ 4" but cannot prove "≥ 2".
        return !wantsLarge && holds(judged.value, figure.goal);
    case Cut::Unknown:
    case Cut::Failed:
        break;
    }
    return false;
}

void printTable(const std::vector<Figure>& figures, std::ostream& out) {
    // The headings are a row like the others, so they count towards the column widths too.
    std::vector<Row> rows{{"measure", "ours", "reference", "ratio", "goal", "met?"}};
    for (const Figure& figure : figures) {
        rows.push_back({figure.measure, valueText(figure), referenceText(figure), ratioText(figure),
                        goalText(figure), metText(figure)});
    }
    std::array<std::size_t, columns> widths{};
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], width(row[column]));
        }
    }
    Row rule;
    for (std::size_t column = 0; column < columns; ++column) {
        rule[column] = std::string(widths[column], '-');
    }
    printRow(rows.front(), widths, out);
    printRow(rule, widths, out);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        printRow(rows[row], widths, out);
    }
    for (const Figure& figure : figures) {
        // A figure with a failure text is left to the loop below, so that it is not reported
        // twice.
        if (!goalMet(figure) && figure.failure.empty()) {
            out << "Goal missed: " << figure.measure << " is " << valueText(figure);
            if (figure.reference) {
                out << " against " << referenceText(figure) << " (ratio " << ratioText(figure)
                    << ")";
            }
            out << ", the goal is " << goalText(figure) << ".\n";
        }
    }
    for (const Figure& figure : figures) {
        if (!figure.failure.empty()) {
            out << "Measurement failed: " << figure.measure << ": " << figure.failure << '\n';
        }
    }
}

} // namespace bench

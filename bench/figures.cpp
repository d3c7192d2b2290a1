#include "bench/figures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

std::string number(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

std::string valueText(const Figure& figure) {
    return number(figure.value, figure.decimals) + figure.unit;
}

std::string goalText(const Figure& figure) {
    switch (figure.goal.kind) {
    case Goal::Kind::AtMost:
        return "≤ " + number(figure.goal.bound, figure.decimals) + figure.unit;
    case Goal::Kind::AtLeast:
        return "≥ " + number(figure.goal.bound, figure.decimals) + figure.unit;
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

// Columns line up by characters, not bytes: the goals hold "≤" and "≥".
std::size_t width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

using Row = std::array<std::string, 4>;

void printRow(const Row& row, const std::array<std::size_t, 4>& widths, std::ostream& out) {
    out << '|';
    for (std::size_t column = 0; column < row.size(); ++column) {
        out << ' ' << row[column] << std::string(widths[column] - width(row[column]), ' ') << " |";
    }
    out << '\n';
}

} // namespace

double median(std::vector<double> values) {
    if (values.empty()) {
        throw std::runtime_error("no values to take the median of");
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool hasGoal(const Figure& figure) {
    return figure.goal.kind != Goal::Kind::None;
}

bool goalMet(const Figure& figure) {
    switch (figure.goal.kind) {
    case Goal::Kind::AtMost:
        return figure.value <= figure.goal.bound;
    case Goal::Kind::AtLeast:
        return figure.value >= figure.goal.bound;
    case Goal::Kind::None:
        break;
    }
    return true;
}

void printTable(const std::vector<Figure>& figures, std::ostream& out) {
    std::vector<Row> rows{{"measure", "median", "goal", "met?"}};
    for (const Figure& figure : figures) {
        rows.push_back({figure.measure, valueText(figure), goalText(figure), metText(figure)});
    }
    std::array<std::size_t, 4> widths{};
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], width(row[column]));
        }
    }
    printRow(rows.front(), widths, out);
    printRow({std::string(widths[0], '-'), std::string(widths[1], '-'), std::string(widths[2], '-'),
              std::string(widths[3], '-')},
             widths, out);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        printRow(rows[row], widths, out);
    }
    for (const Figure& figure : figures) {
        if (!goalMet(figure)) {
            out << "Goal missed: " << figure.measure << " is " << valueText(figure)
                << ", the goal is " << goalText(figure) << ".\n";
        }
    }
}

} // namespace bench

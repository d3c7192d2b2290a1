#pragma once

// The figures a benchmark arrives at, each with its goal, and the table they are printed in.

#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The middle value; the mean of the two middle ones for an even count. Throws when empty.
double median(std::vector<double> values);

struct Goal {
    enum class Kind { None, AtMost, AtLeast };
    Kind kind = Kind::None;
    double bound = 0;
};

inline Goal atMost(double bound) {
    return {Goal::Kind::AtMost, bound};
}
inline Goal atLeast(double bound) {
    return {Goal::Kind::AtLeast, bound};
}
inline Goal noGoal() {
    return {};
}

struct Figure {
    std::string measure;
    double value = 0;
    std::string unit; // after the value and after the bound, e.g. " ms"; empty for a ratio
    int decimals = 2;
    Goal goal;
};

bool hasGoal(const Figure& figure);
bool goalMet(const Figure& figure);

// One table, measure | median | goal | met?, then a line for every goal missed.
void printTable(const std::vector<Figure>& figures, std::ostream& out);

} // namespace bench

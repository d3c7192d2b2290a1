#pragma once

// The figures a benchmark arrives at, each with its reference and its goal, and the table they
// are printed in.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The middle value; the mean of the two middle ones for an even count. Throws when empty.
double median(std::vector<double> values);

// A measured value, or the bound a measurement reached when it was cut off by its time or
// memory bound: then the true value lies beyond it. A measurement that could not be taken
// (its yardstick broken) is Failed and has no value.
struct Measured {
    enum class Cut { No, Above, Below, Unknown, Failed };
    double value = 0;
    Cut cut = Cut::No;
};

inline Measured exact(double value) {
    return {value, Measured::Cut::No};
}
// The true value is larger (a duration or a peak that was cut off).
inline Measured above(double value) {
    return {value, Measured::Cut::Above};
}
// The true value is smaller (a rate that was cut off).
inline Measured below(double value) {
    return {value, Measured::Cut::Below};
}
inline Measured failed() {
    return {0, Measured::Cut::Failed};
}
// The quotient; failed when either part failed, cut as its parts are, and of unknown size when
// their cuts pull apart.
Measured quotient(Measured dividend, Measured divisor);
// The difference, failed and cut by the same rules.
Measured difference(Measured minuend, Measured subtrahend);

struct Goal {
    enum class Kind { None, AtMost, AtLeast, Below };
    Kind kind = Kind::None;
    double bound = 0;
};

inline Goal atMost(double bound) {
    return {Goal::Kind::AtMost, bound};
}
inline Goal atLeast(double bound) {
    return {Goal::Kind::AtLeast, bound};
}
inline Goal lessThan(double bound) {
    return {Goal::Kind::Below, bound};
}
inline Goal noGoal() {
    return {};
}

struct Figure {
    // What the goal is set on: the figure itself, its ratio to the reference, or how far it
    // exceeds the reference (in the figure's unit).
    enum class Judged { Value, Ratio, Excess };
    std::string measure;
    Measured value;
    std::optional<Measured> reference; // measured in the same run, in the same unit
    std::string unit;                  // after the value and a bound on it, e.g. " ms"
    int decimals = 2;
    Goal goal;
    Judged judged = Judged::Value;
    std::string failure; // why a part of it is Failed, printed below the table
};

// A figure, its judgement on its value unless said otherwise.
Figure figure(std::string measure, Measured value, std::optional<Measured> reference,
              std::string unit, int decimals, Goal goal,
              Figure::Judged judged = Figure::Judged::Value, std::string failure = {});

// The quotient of value and reference; throws when the figure has no reference.
Measured ratioOf(const Figure& figure);
// The value less the reference; throws when the figure has no reference.
Measured excessOf(const Figure& figure);
bool hasGoal(const Figure& figure);
// A figure cut off by its bound meets its goal only when the bound itself does.
bool goalMet(const Figure& figure);

// One table, measure | ours | reference | ratio | goal | met?, then a line for every goal missed
// and for every measurement that failed.
void printTable(const std::vector<Figure>& figures, std::ostream& out);

} // namespace bench

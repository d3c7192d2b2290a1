#pragma once

#include "bench/figure_sets.h"

#include <map>
#include <string>
#include <vector>

namespace bench {

// Runs a probe script of the accessibility bus against the program, in a D-Bus session of its
// own with the toolkit's accessibility modules, with the program's path, the scratch folder and
// `arguments`, and `environment` (NAME=value) besides. The values it wrote as "name value"
// lines, by name, in the order written.
std::map<std::string, std::vector<double>>
runAccessibilityProbe(const Setup& setup, const std::string& script,
                      const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, const std::string& what);

} // namespace bench

#pragma once

#include "engine/core/wide_count.h"
#include "engine/writer/numbered_files.h"

#include <string>
#include <vector>

namespace quorlen {

// The files an earlier split of the same output into more files left past
// the last one a run writes: importing the set by its names (name-*.csv)
// would bring their rows in again. A run that replaces its files owns the
// set, so it removes these before writing; a resumed run (appending) keeps
// them, as they may be its own.
//
// They are the regular files named as `files` names them, numbered from
// last + 1 on without a gap, as a run writes its files: a name that only
// looks numbered (keywords-2024.csv beside a run of three files) stays.
// Names as NumberedFiles::name gives them, in order.
std::vector<std::string> earlierFilesPast(const NumberedFiles& files, const WideCount& last);

// The bytes the regular files of these names hold on disk (their blocks):
// what removing them frees.
WideCount bytesHeld(const std::vector<std::string>& names);

// Removes them; throws EngineError naming the file and the system's reason
// at the first that cannot be removed (those before it are gone).
void removeFiles(const std::vector<std::string>& names);

// "out-0004.csv", "out-0004.csv and out-0005.csv", or
// "out-0004.csv to out-0009.csv": consecutive names as a message tells them.
std::string namesOfRun(const std::vector<std::string>& names);

} // namespace quorlen

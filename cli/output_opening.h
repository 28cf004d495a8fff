#pragma once

#include "engine/core/wide_count.h"
#include "environment.h"
#include "options.h"
#include "split_files.h"

#include <string>

namespace quorlen::cli {

// The output as messages name it: the file, or "standard output".
std::string outputName(const Options& options);

// Refuses (a Failure) a run whose `need` bytes cannot fit where the output
// goes: the free space of that file system plus what the file being
// replaced holds. Before the output file is opened, so a refused run
// changes nothing. No check with --force, or where the room is not known.
void checkSpace(const Options& options, const Environment& env, const WideCount& need);

// Refuses (a Failure) an output file that is one of the LISTs, standard
// input among them: the same file by device and inode, whatever links lead
// to either; standard output as well, where it is such a file. Writing it would replace the list, or grow it with --append.
// Asks stat() only, so a refused run opens nothing.
void checkOutputIsNoList(const Options& options, const Environment& env);
// The same for the numbered files of --split: all their bytes against the
// free space of the folder they go to, plus what the files being replaced
// hold now.
void checkSpace(const Options& options, const Environment& env, const WideCount& need, const SplitFiles& files);

// The output file, opened for writing (appending with --append); a stop
// signal while it waits (a FIFO with no reader yet) throws StoppedEarly,
// before anything is written. A file that cannot be opened is a Failure.
int openOutput(const Options& options, const Environment& env);

// One of the numbered files of --split, opened as openOutput opens the
// output; -1 and errno when it cannot be, which the run tells with the
// advice that finishes the job, since files before it may be written.
int openSplitFile(const Options& options, const std::string& name, const Environment& env);

} // namespace quorlen::cli

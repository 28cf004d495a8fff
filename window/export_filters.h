#pragma once

#include "engine/rows/row_format.h"

#include <QString>
#include <QStringList>

#include <optional>

class QFileDialog;

namespace quorlen {

// The save dialog's entries that export rows for the ad platforms, after
// its two entries for the window's own run.
QStringList exportNameFilters();

// What an entry of the save dialog writes: an export's file format, or
// nothing for the window's own run.
std::optional<FileFormat> exportFormatOf(const QString& nameFilter);

// Makes the save dialog's default suffix follow its selected entry: "csv"
// for the two CSV entries, "txt" for the others.
void followFilterSuffix(QFileDialog& dialog);

} // namespace quorlen

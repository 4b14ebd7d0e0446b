// Conversion: turns text into the sorted list of its distinct words and saves the list.
//
// A word is a run of the letters a to z (either case, lower-cased in the list) at least a chosen
// number of letters long. Everything between '<' and the next '>' is skipped, across lines, and
// so are HTML character references (`&amp;`, `&#233;`, `&#xE9;`). The list is sorted by the
// collation of the current LC_COLLATE locale; the caller chooses the locale (a program calls
// setlocale(LC_COLLATE, "") at start-up).
//
// The main window hands its pane over as a LineSource and calls ExtractWords (Lines.h); a tool
// working on large files feeds a WordCollector (Collector.h) with whole buffers, or with a stream
// (Streams.h), which it scans on several threads with the same result as a line-by-line scan.
// The units of the engine are in app/conversion/.
#pragma once

#include "app/conversion/Chunks.h"
#include "app/conversion/Collector.h"
#include "app/conversion/Lines.h"
#include "app/conversion/Streams.h"
#include "app/conversion/Text.h"
#include "app/conversion/WordFile.h"
#include "app/conversion/WordList.h"

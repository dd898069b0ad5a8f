// The command line's working records in one place: the cartridge it works on,
// its catalogue, and the buffers its commands fill. main.cpp holds the one
// instance and hands it to the command it runs.
#pragma once
#include "cli/input_files.h"
#include "export/output_name.h"
#include "image/cartridge_image.h"
#include "image/catalogue.h"
#include "image/damage.h"
#include "image/merge_dumps.h"
#include "io/file_io.h"
#include "tape/tape_reader.h"

// About 17 MB, nearly all of it `input`: static, never on a stack.
struct CliState {
    CartridgeImage image;          // the cartridge read, changed, made or merged
    Catalogue catalogue;           // of `image`: built when it is loaded, and again after a change
    DamageReasons damage_reasons;  // one damaged entry's, as check and export name them
    SafeFile output;               // the one file being written: a cartridge, a TAP, an exported entry
    OutputNames output_names;      // the names export gives the files it writes into one folder
    InputFiles input;              // the TAPs and the stream's file that add and add-stream read
    TapFiles tape_files;           // one tape's files at a time; their entries point into `input`
    TapeReading tape_reading;      // the blocks and report of the tape being read
    MergeReport merge_report;      // per position of the merged image, where it came from
};

#pragma once

#include "zun/localisation/language_seams.h"
#include "zun/localisation/program_location.h"

#include <memory>

namespace zun {

// What a language component needs from around it.
struct LanguageContext {
    ProgramLocation program;
    std::shared_ptr<LanguageFileChooser> chooser;  // null: every request is cancelled
    std::shared_ptr<LanguageErrorSink> errors;  // null: faults go to the Qt warning log

    // This process, with a Qt open-file box and error box (needs a QApplication).
    static LanguageContext ForThisProgram();
};

}  // namespace zun

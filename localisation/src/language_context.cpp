#include "zun/localisation/language_context.h"

#include "zun/localisation/qt_language_dialogs.h"

namespace zun {

LanguageContext LanguageContext::ForThisProgram()
{
    LanguageContext context;
    context.program = ProgramLocation::OfThisProcess();
    context.chooser = std::make_shared<QtLanguageFileChooser>();
    context.errors = std::make_shared<QtLanguageErrorBox>();
    return context;
}

}  // namespace zun

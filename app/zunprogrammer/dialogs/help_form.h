#pragma once

#include "program_context.h"

#include <QDialog>

namespace zun::app {

// The help window: the program's heading and the usage of its batch switches. It has no
// language component: its texts are always the built-in Polish ones.
class THelpForm final : public QDialog {
    Q_OBJECT

public:
    explicit THelpForm(ProgramContext& context);
};

// The usage text of the batch switches, in the markup of the help window's label.
QString BatchUsageText();

}  // namespace zun::app

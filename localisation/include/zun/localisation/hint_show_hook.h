#pragma once

#include <QObject>

namespace zun {

// Makes TELanguage::HintShowHandler the application's show-hint handler for as long as it
// lives: it sees every tool tip the application is about to show and lets Qt show it.
// A translated window keeps one as a member.
class HintShowHook final : public QObject {
public:
    HintShowHook();
    ~HintShowHook() override;
    HintShowHook(const HintShowHook&) = delete;
    HintShowHook& operator=(const HintShowHook&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zun

#pragma once
// Answers the program's questions from a script and records every box it was
// asked to show, so tests never meet a modal dialog.

#include "app/Dialogs.h"

#include <deque>
#include <vector>

struct ScriptedDialogs : Dialogs {
    struct Shown {
        QString caption;
        QString text;
        Icon icon;
        bool question;
    };

    std::deque<bool> answers; // the next question's answer; Cancel when none is left
    std::vector<Shown> shown;

    bool Ask(const QString& caption, const QString& text, Icon icon) override {
        shown.push_back({caption, text, icon, true});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Tell(const QString& caption, const QString& text, Icon icon) override {
        shown.push_back({caption, text, icon, false});
    }
};

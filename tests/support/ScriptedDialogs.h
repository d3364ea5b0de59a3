#pragma once
// Answers the program's questions from a script and records every box it was
// asked to show, so tests never meet a modal dialog.

#include "app/Dialogs.h"

#include <QPrinter>
#include <QStringList>

#include <deque>
#include <vector>

struct ScriptedDialogs : Dialogs {
    struct Shown {
        QString caption;
        QString text;
        Icon icon;
        bool question;
        Default button = Default::Cancel;
        QStringList lines = {}; // a box over a list: its lines
    };

    std::deque<bool> answers; // the next question's answer; Cancel when none is left
    std::vector<Shown> shown;
    std::deque<QString> fileNames; // the next file dialog's choice; a cancel when none is left
    QStringList fileDialogs;       // "open", or "save:" and the name it opened with

    QString NextFileName() {
        if (fileNames.empty())
            return {};
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
    QString OpenFileName() override {
        fileDialogs << "open";
        return NextFileName();
    }
    QString SaveFileName(const QString& suggestedName) override {
        fileDialogs << "save:" + suggestedName;
        return NextFileName();
    }

    QString SavePdfFileName(const QString& suggestedName) override {
        fileDialogs << "pdf:" + suggestedName;
        return NextFileName();
    }
    // The next print dialog prints into this PDF file; a cancel when none is left.
    std::deque<QString> printerFiles;
    bool ChoosePrinter(QPrinter& printer) override {
        fileDialogs << "print";
        if (printerFiles.empty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerFiles.front());
        printerFiles.pop_front();
        return true;
    }
    QString SaveLogFileName() override {
        fileDialogs << "savelog";
        return NextFileName();
    }

    bool Ask(const QString& caption, const QString& text, Icon icon, Default button) override {
        shown.push_back({caption, text, icon, true, button});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Tell(const QString& caption, const QString& text, Icon icon) override {
        shown.push_back({caption, text, icon, false});
    }
    bool AskOverList(const QString& caption, const QString& text, const QStringList& lines,
                     Icon icon, Default button) override {
        const bool answer = Ask(caption, text, icon, button);
        shown.back().lines = lines;
        return answer;
    }
    void TellOverList(const QString& caption, const QString& text, const QStringList& lines,
                      Icon icon) override {
        shown.push_back({caption, text, icon, false, Default::Ok, lines});
    }
    std::deque<Answer> saveAnswers; // the next yes/no/cancel question's; Cancel when none is left
    Answer AskYesNoCancel(const QString& caption, const QString& text) override {
        shown.push_back({caption, text, Icon::Warning, true});
        if (saveAnswers.empty())
            return Answer::Cancel;
        const Answer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
};

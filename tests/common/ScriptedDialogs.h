#pragma once

#include "DialogRunner.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

// Runs modal dialogs from a script: each step fills the dialog as a user would and returns its
// result. A dialog that comes when the script is empty is noted and rejected. Installed while
// it lives.
class ScriptedDialogs : public DialogRunner {
public:
    using Step = std::function<int(QDialog &)>;

    ScriptedDialogs() { install(this); }
    ~ScriptedDialogs() override { install(nullptr); }

    int exec(QDialog &dialog) override
    {
        opened << dialog.objectName();
        if (steps.isEmpty()) {
            unexpected << dialog.objectName();
            return QDialog::Rejected;
        }
        const int result = steps.takeFirst()(dialog);
        dialog.setResult(result);
        return result;
    }

    QList<Step> steps;
    QStringList opened;
    QStringList unexpected;
};

// The gallery's sheets: one picture per control class, each control in each of its states, drawn
// with the skin of the current theme.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace gallery {

struct Sheet {
    QString name;                   // file name without ".png"
    std::function<QImage()> render;
};

// Every sheet, in the order they are written.
std::vector<Sheet> Sheets();

// The settings dialogs, one picture each (written after the control sheets).
std::vector<Sheet> SettingsDialogSheets();

}  // namespace gallery

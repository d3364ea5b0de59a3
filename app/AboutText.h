#pragma once
// What "О программе" tells: the program, its version and build, its licence
// and the Qt it runs on.

#include <QString>

QString AboutText();

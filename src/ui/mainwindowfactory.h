#pragma once

#include <memory>

class QWidget;

// The window start-up shows and runs until it closes.
std::unique_ptr<QWidget> createMainWindow();

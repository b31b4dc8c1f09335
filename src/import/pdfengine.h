#pragma once

#include <QString>

#include <optional>

// What turns PDF pages into pictures: the Ghostscript program, or Poppler inside this process.
enum class TPdfEngine { Ghostscript, Poppler };

// "gs" or "poppler": the engine's name on the command line and in the page cache's stamp.
[[nodiscard]] QString PdfEngineName(TPdfEngine engine);
[[nodiscard]] std::optional<TPdfEngine> PdfEngineNamed(const QString &name);

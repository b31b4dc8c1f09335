#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// Key filters for edit fields: they look at each typed character and may drop it.
enum class TKeyFilterKind {
    FileName,      // refuses \ / : * ? " < > | with an error box
    Folder,        // refuses : * ? " < > | with an error box
    SignedDecimal, // digits, "-", "."
    Decimal,       // digits, "."
    DecimalList,   // digits, ",", "-", "."
};

// The error texts of the two character filters.
extern const QString FileNameKeyError;
extern const QString FolderKeyError;

// Whether a typed character passes: caret is the cursor position, hasSelection whether text is
// selected. The number filters also refuse "0" at the very start with nothing selected.
bool AcceptsKey(TKeyFilterKind kind, QChar c, int caret, bool hasSelection);

// Attaches a filter to edit (it lives as long as edit).
void FilterFileNameKey(QLineEdit *edit);
void FilterFolderKey(QLineEdit *edit);
void FilterSignedDecimalKey(QLineEdit *edit);
void FilterDecimalKey(QLineEdit *edit);
void FilterDecimalListKey(QLineEdit *edit);
void AttachKeyFilter(QLineEdit *edit, TKeyFilterKind kind);

// How a refused character is reported; an error box captioned "Quirell" unless replaced (tests).
using TKeyErrorHandler = std::function<void(QWidget *edit, const QString &text)>;
void SetKeyErrorHandler(TKeyErrorHandler handler);

class TKeyFilter : public QObject {
    Q_OBJECT
public:
    TKeyFilter(TKeyFilterKind kind, QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TKeyFilterKind fKind;
};

#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TCoverEditor;
class TPrompter;

// The custom key/value properties shown on the app's Author screen: at most 20 rows, in order;
// keys need not be unique and may be empty.
class TCustomPropertiesBox : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int MaximumCount = 20;

    TCustomPropertiesBox(TCoverEditor &editor, QWidget *parent = nullptr);

    // Asks before a row is deleted.
    void setPrompter(TPrompter *prompter) { fPrompter = prompter; }

    void fill();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void add();
    void remove();
    void move(int by);
    void selectionChanged();
    void fieldEdited(int column, const QString &text);
    void store();
    void updateButtons();
    int selectedRow() const;
    void selectRow(int row);

    TCoverEditor &fEditor;
    TPrompter *fPrompter = nullptr;
    QTreeWidget *lvCustomKeyValue;
    QLabel *lblCustomKey;
    QLabel *lblCustomValue;
    QLineEdit *edtCustomKey;
    QLineEdit *edtCustomValue;
    QPushButton *btnAddProp;
    QPushButton *btnDelProp;
    QPushButton *btnPropUp;
    QPushButton *btnPropDown;
    bool fShowing = false; // the fields are being filled from the selected row
};

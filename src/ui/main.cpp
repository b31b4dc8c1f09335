#include "app/messages.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    LoadMessages(Messages, MessageCount - 1, QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quirell"));
    window.show();
    return app.exec();
}

/*
 * Turns a user's build choice into the params PublishBook takes: each required entry is checked in
 * turn and the first gap raises its catalogue text, then paths are made absolute and the optional
 * entries get the wizard's defaults.
 */
#include "publish/publishparams.h"

#include "app/messages.h"
#include "publish/publishmessages.h"
#include "signing/signingmessages.h"

#include <QFileInfo>

TPublishParams MakePublishParams(const TPublishChoice &choice)
{
    if (choice.destPath.isEmpty())
        RaiseMsg(PublishMessages::ChooseDestination);
    if (choice.storeFile.isEmpty())
        RaiseMsg(SigningMessages::ChooseKeystore);
    const QString storeFile = QFileInfo(choice.storeFile).absoluteFilePath();
    if (!QFileInfo(storeFile).isFile())
        RaiseMsg(SigningMessages::KeystoreMissing);
    // A publisher id made only of blanks is refused; an absent one means the reader without ads,
    // so no id is asked for.
    if (choice.publisherId && choice.publisherId->trimmed().isEmpty())
        RaiseMsg(PublishMessages::EnterAdPublisherId);
    if (choice.storePassword.isEmpty())
        RaiseMsg(SigningMessages::EnterStorePassword);
    // The check runs after the fallback, so it only fails for a key password given explicitly as
    // empty; an empty store password was already refused above.
    const QString keyPassword = choice.keyPassword.value_or(choice.storePassword);
    if (keyPassword.isEmpty())
        RaiseMsg(SigningMessages::EnterKeyPassword);

    TPublishParams params;
    params.storeFile = storeFile;
    params.storePassword = choice.storePassword;
    // As the wizard does: the key named after the keystore file, under the keystore's password.
    params.keyName = choice.alias.value_or(QFileInfo(storeFile).completeBaseName().toLower());
    params.keyPassword = keyPassword;
    params.destPath = QFileInfo(choice.destPath).absoluteFilePath();
    params.bookType = choice.publisherId ? 1 : 0;
    params.publishId = choice.publisherId ? choice.publisherId->trimmed() : QString();
    params.checkKeyFirst = true;
    params.schemes = choice.schemes;
    return params;
}

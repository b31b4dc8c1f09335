/*
 * Defines the file dialog filters as Qt filter strings: entries are separated by ";;", and each
 * has a label followed by its patterns in parentheses.
 */
#include "ui/panels/filefilters.h"

const QString AudioFileFilter =
    QStringLiteral("Android Audio files(*.mp3,*.wav,*.wma) (*.mp3 *.wav *.wma);;MP3 files(*.mp3) (*.mp3);;"
                   "WAV files(*.wav) (*.wav);;WMA files(*.wma) (*.wma)");
const QString VideoFileFilter = QStringLiteral(
    "Android video files(*.3gp,*.mp4) (*.3gp *.mp4);;3GP files(*.3gp) (*.3gp);;MP4 files(*.mp4) (*.mp4)");
const QString GifFileFilter = QStringLiteral("GIF files(*.gif) (*.gif)");

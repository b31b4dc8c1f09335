#include "ui/editor/tools/texttool.h"

#include "model/textembeddedinfo.h"
#include "ui/editor/objectlooks.h"

QImage TTextTool::look(const TEmbeddedInfo &info, QSize pageSize, QSize drawn, TObjectLooks &looks) const
{
    return looks.text(static_cast<const TTextEmbeddedInfo &>(info), pageSize, drawn);
}

#include "model/objectkind.h"

#include <array>

// Each kind's file defines its descriptor; a new kind adds one line to each list below.
const TObjectKind &LinkKind();
const TObjectKind &TextKind();
const TObjectKind &ImageKind();
const TObjectKind &AudioKind();
const TObjectKind &VideoKind();
const TObjectKind &GifKind();

const TObjectKind *FindObjectKind(int code)
{
    static const std::array kinds{&LinkKind(), &TextKind(), &ImageKind(), &AudioKind(), &VideoKind(), &GifKind()};
    for (const TObjectKind *kind : kinds)
        if (kind->code() == code)
            return kind;
    return nullptr;
}

#pragma once
// The integer tag of a control: one handler serves several controls and the
// sender's tag selects the variant.
#include <QObject>
#include <QVariant>

namespace platform {

inline void SetTag(QObject* control, int tag)
{
    control->setProperty("tag", tag);
}

// 0 for a control without a tag (and for no control).
inline int Tag(const QObject* control)
{
    return control ? control->property("tag").toInt() : 0;
}

}  // namespace platform

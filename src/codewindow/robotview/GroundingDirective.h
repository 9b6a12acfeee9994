#pragma once
// The foot-grounding directive comments that pose the model from the source
// ("'<--FOOTGROUNDING RIGHT-->", "... LEFT-->", "... FREE x,y,z,rx,ry,rz-->"):
// written by the code window's grounding button and by the body-settings
// window, read back by the pose follower and the source player.
#include <QString>

#include "scene/Math3D.h"

namespace editing {
class EditBuffer;
}

namespace robotview {

enum Grounding { kFreeGrounding = 0, kRightGrounding = 1, kLeftGrounding = 2 };

// The directive for a grounding (0 free, 1 right, 2 left); empty for any
// other value. For free grounding the body position is written with the
// default real text and the rotation (radians) in whole-tenth degrees, then
// tidied so that whole degrees lose ".0", a rotation that rounds to zero
// becomes an empty field and the last comma goes.
QString FootGroundingDirective(int grounding, const scene::Vector3D& bodyPos, const scene::Vector3D& bodyAngle);

// The body text of a free directive from six value texts (position x, y, z,
// rotation x, y, z in degrees as already formatted), tidied as above.
QString FreeDirective(const QString (&values)[6]);

// True when the text is one whole directive: it begins with
// "'<--FOOTGROUNDING " and ends with "-->" (letter case ignored).
bool IsGroundingDirective(const QString& text);

// Writes a directive into the editor: a selected whole directive is
// replaced in place, otherwise the selection becomes a line end and the
// directive. An empty directive changes nothing.
void PutGroundingDirective(editing::EditBuffer& editor, const QString& directive);

// Caption letter and help tag of the grounding button for a grounding.
QString GroundingLetter(int grounding);
QString GroundingHelpTag(int grounding);

}  // namespace robotview

#pragma once
// The node pictures of the schema trees (ImgLst1), 16 x 16: 1 member record
// ("open"), 2 schema ("CompRoot"), 3 entry record ("book").

#include <QIcon>

namespace qm::browse {

QIcon treePicture(int picture);

}  // namespace qm::browse

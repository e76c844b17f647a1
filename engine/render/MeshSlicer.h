// MeshSlicer: cuts a mesh by a plane into the part on each side, each closed with a flat cap over the
// cut (cap outlines inside other outlines become holes). Works on closed meshes; an open mesh is cut
// but its caps are only as whole as its cut outline. Depends on Mesh and Log.
#pragma once

#include "engine/render/Mesh.h"

namespace engine {

struct MeshSliceResult {
    // False when the plane misses the mesh: the whole mesh is then in `above` or `below`.
    bool sliced = false;
    Mesh above;  // the side the plane normal points to
    Mesh below;
};

MeshSliceResult SliceMesh(const Mesh& mesh, glm::vec3 planePoint, glm::vec3 planeNormal);

}  // namespace engine

// MeshShapes: procedural meshes built in code: the primitives (sphere, cube, cylinder, plane) and shapes
// for ball skins (icosahedron, rounded cube, spiky star, ring). Sizes match the usual primitives (unit
// cube and sphere of diameter 1, cylinder 2 high, plane 10 x 10 facing +Y), centred on the origin.
// Triangles wind so that cross(b - a, c - a) points outwards. Depends on Mesh.
#pragma once

#include "engine/render/Mesh.h"

namespace engine {

Mesh MakeCube(glm::vec3 size = glm::vec3(1.0f));
// Latitude-longitude sphere; smooth normals.
Mesh MakeSphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
// A disc of `sides` corners in the XY plane standing in for a sphere of `radius` (sphereImpostor
// set): the corners sit a little outside the circle so the polygon covers as much as the disc.
Mesh MakeSphereImpostor(int sides, float radius = 0.5f);
// Capped; smooth sides, flat caps. Axis along Y.
Mesh MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// One-sided, facing +Y, in the XZ plane.
Mesh MakePlane(float width = 10.0f, float depth = 10.0f, int cellsX = 10, int cellsZ = 10);
// Flat-faced; each subdivision splits every face in four and pushes the new corners onto the sphere.
Mesh MakeIcosahedron(float radius = 0.5f, int subdivisions = 0);
// A cube of edge `size` whose edges and corners are rounded with `cornerRadius`.
Mesh MakeRoundedCube(float size = 1.0f, float cornerRadius = 0.15f, int cornerSegments = 4);
// An icosahedron with a spike on every face: `radius` to the spike tips, `coreRadius` to the base.
Mesh MakeSpikyStar(float radius = 0.5f, float coreRadius = 0.3f);
// A torus lying in the XZ plane: `ringRadius` to the middle of the tube, `tubeRadius` across it.
Mesh MakeRing(float ringRadius = 0.35f, float tubeRadius = 0.15f, int ringSegments = 32,
              int tubeSegments = 12);

// Signed volume enclosed by a closed mesh (positive when it winds outwards).
double ComputeVolume(const Mesh& mesh);

}  // namespace engine

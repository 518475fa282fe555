// Areas of plane polygons given by their corners in order (either winding): the shares of a
// picture's texts and markers the text crowding measure weighs (pixels), and of a sheet's texts
// and symbols its texts are placed clear of (module/figures/FigureTextRoom.h, drawing units).
//
//     const double hidden = SharedArea(CornersOfA, CornersOfB);
#pragma once

#include <utility>
#include <vector>

using Polygon2 = std::vector<std::pair<double, double>>;

// Twice the signed area (shoelace): its sign is the winding, 0 for a polygon without area.
double TwiceSignedArea(const Polygon2& p);

// Area of a inside the convex polygon b; a may be any simple polygon (the cut of a concave one
// leaves edges of no area, which add nothing).
double SharedArea(Polygon2 a, const Polygon2& b);

// Area of the part of the convex polygon box that any of polys covers, overlaps counted once.
double CoveredArea(const Polygon2& box, const std::vector<const Polygon2*>& polys);

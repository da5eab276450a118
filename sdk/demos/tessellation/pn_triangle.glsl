// Curved point-normal triangles: a cubic Bezier patch through three corners that is perpendicular to their normals
// there, with a quadratic patch of normals. The corners' positions and normals are the columns of a matrix.

// One coordinate of the control values between the corners. The digits are the weights of the corners 0, 1 and 2.
struct PnAxis {
  float b210, b120, b021, b012, b102, b201, b111;
  float n110, n011, n101;
};

// A third of the way from corner i to corner j, in the tangent plane of i. Neighbours must agree on it exactly.
vec3 pn_edge_point(mat3 p, mat3 n, int i, int j) {
  precise vec3 point = (2.0 * p[i] + p[j] - dot(p[j] - p[i], n[i]) * n[i]) / 3.0;
  return point;
}

// The sum of two corners' normals, mirrored along their edge. At a sphere's pole, that edge has no length.
vec3 pn_edge_normal(mat3 p, mat3 n, int i, int j) {
  vec3 edge = p[j] - p[i], sum = n[i] + n[j];
  precise vec3 normal = sum - 2.0 * dot(edge, sum) / max(dot(edge, edge), 1e-20) * edge;
  return normal;
}

PnAxis pn_control_values(mat3 p, mat3 n, int axis) {
  PnAxis c;
  c.b210 = pn_edge_point(p, n, 0, 1)[axis];
  c.b120 = pn_edge_point(p, n, 1, 0)[axis];
  c.b021 = pn_edge_point(p, n, 1, 2)[axis];
  c.b012 = pn_edge_point(p, n, 2, 1)[axis];
  c.b102 = pn_edge_point(p, n, 2, 0)[axis];
  c.b201 = pn_edge_point(p, n, 0, 2)[axis];
  float edges = (c.b210 + c.b120 + c.b021 + c.b012 + c.b102 + c.b201) / 6.0;
  float corners = (p[0] + p[1] + p[2])[axis] / 3.0;
  c.b111 = edges + 0.5 * (edges - corners);
  c.n110 = pn_edge_normal(p, n, 0, 1)[axis];
  c.n011 = pn_edge_normal(p, n, 1, 2)[axis];
  c.n101 = pn_edge_normal(p, n, 2, 0)[axis];
  return c;
}

#define GATHER(field) vec3(c[0].field, c[1].field, c[2].field)

// The surface where the corners have the weights `w`. It is flat for a `curvature` of 0, and fully bent for 1.
vec3 pn_position(mat3 p, PnAxis c[3], vec3 w, float curvature) {
  vec3 w2 = w * w;
  vec3 edges = w2.x * (GATHER(b210) * w.y + GATHER(b201) * w.z) + w2.y * (GATHER(b120) * w.x + GATHER(b021) * w.z) +
               w2.z * (GATHER(b102) * w.x + GATHER(b012) * w.y);
  return mix(p * w, p * (w2 * w) + 3.0 * edges + 6.0 * GATHER(b111) * w.x * w.y * w.z, curvature);
}

vec3 pn_normal(mat3 n, PnAxis c[3], vec3 w, float curvature) {
  mat3 edges = mat3(normalize(GATHER(n110)), normalize(GATHER(n011)), normalize(GATHER(n101)));
  return normalize(mix(n * w, n * (w * w) + edges * (w * w.yzx), curvature));
}

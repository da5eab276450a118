// Put before every portable vertex stage. It reads the tve3d_ attributes and declares its outputs as VARYING.
#if __VERSION__ < 130
#define tve3d_Position gl_Vertex
#define tve3d_TexCoord0 gl_MultiTexCoord0
#define tve3d_Normal vec4(gl_Normal, 0.0)
#define tve3d_Color gl_Color
#define VARYING varying
#define texture texture2D
#else
in vec4 tve3d_Position;
in vec4 tve3d_TexCoord0;
in vec4 tve3d_Normal;
in vec4 tve3d_Color;
#define VARYING out
#endif

// Put before every portable pixel stage. It declares its inputs as VARYING and writes FragColor.
#if __VERSION__ < 130
#define FragColor gl_FragColor
#define VARYING varying
#define texture texture2D
#else
out vec4 FragColor;
#define VARYING in
#endif

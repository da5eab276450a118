#version 330
out vec4 colour;
float twice0(float x) { return x * 1.5 + 0.25; }
float twice1(float x) { return twice0(x) + twice0(x * 0.5); }
float twice2(float x) { return twice1(x) + twice1(x * 0.5); }
float twice3(float x) { return twice2(x) + twice2(x * 0.5); }
float twice4(float x) { return twice3(x) + twice3(x * 0.5); }
float twice5(float x) { return twice4(x) + twice4(x * 0.5); }
float twice6(float x) { return twice5(x) + twice5(x * 0.5); }
float twice7(float x) { return twice6(x) + twice6(x * 0.5); }
float twice8(float x) { return twice7(x) + twice7(x * 0.5); }
float twice9(float x) { return twice8(x) + twice8(x * 0.5); }
float twice10(float x) { return twice9(x) + twice9(x * 0.5); }
float twice11(float x) { return twice10(x) + twice10(x * 0.5); }
float twice12(float x) { return twice11(x) + twice11(x * 0.5); }
float twice13(float x) { return twice12(x) + twice12(x * 0.5); }
float twice14(float x) { return twice13(x) + twice13(x * 0.5); }
float twice15(float x) { return twice14(x) + twice14(x * 0.5); }
float twice16(float x) { return twice15(x) + twice15(x * 0.5); }
float twice17(float x) { return twice16(x) + twice16(x * 0.5); }
float twice18(float x) { return twice17(x) + twice17(x * 0.5); }
float twice19(float x) { return twice18(x) + twice18(x * 0.5); }
float twice20(float x) { return twice19(x) + twice19(x * 0.5); }
float twice21(float x) { return twice20(x) + twice20(x * 0.5); }
float twice22(float x) { return twice21(x) + twice21(x * 0.5); }
float twice23(float x) { return twice22(x) + twice22(x * 0.5); }
float twice24(float x) { return twice23(x) + twice23(x * 0.5); }
void main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }

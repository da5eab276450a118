#version 450

// The smallest module: one that declares nothing and does nothing.
void main() {}

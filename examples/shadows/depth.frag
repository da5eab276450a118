#version 330

// The depth is written without any help.
void main() {}

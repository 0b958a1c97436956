// layer_check.cpp — nothing to run: a folder's library linked whole with
// only what lies below it fails to link when it calls upwards.
int main() { return 0; }

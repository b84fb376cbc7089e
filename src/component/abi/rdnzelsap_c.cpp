// C ABI of the component; filled in with the component class.

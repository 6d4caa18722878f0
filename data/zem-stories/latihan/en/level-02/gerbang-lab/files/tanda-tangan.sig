DIGITAL SIGNATURE OF THE LAB
Proof that this student got into the vault.
